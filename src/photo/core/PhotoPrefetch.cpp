/*
 * Keeps decoded card photos in a newest-first list guarded by one mutex, filled by a single worker
 * thread from a request queue and read by load on the caller's thread. prepare replaces the queue
 * and starts the worker only when none is running. work takes one request at a time, adds an
 * unready entry, decodes with the lock released, then marks the entry ready and wakes any waiting
 * load. A ready copy is used only while its file stamp still matches, and trim drops the oldest
 * ready copies beyond kKept.
 */
#include "photo/core/PhotoPrefetch.h"

#include <algorithm>

PhotoPrefetch::PhotoPrefetch() {
    // One thread, so requests are decoded in the order given and m_working describes a single run
    // of work.
    m_worker.setMaxThreadCount(1);
}

PhotoPrefetch::~PhotoPrefetch() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_requests.clear();
    }
    // m_stop is set under the lock, so work returns at its next loop; waitForDone then waits for
    // the decode under way.
    m_worker.waitForDone();
}

std::list<PhotoPrefetch::Entry>::iterator PhotoPrefetch::find(const QString& path, QSize frame) {
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const Entry& entry) { return entry.path == path && entry.frame == frame; });
}

std::list<PhotoPrefetch::Entry>::iterator PhotoPrefetch::findId(quint64 id) {
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [id](const Entry& entry) { return entry.id == id; });
}

void PhotoPrefetch::trim() {
    std::size_t kept = 0;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Unready entries are skipped and not counted: with six entries (ready, unready, then four
        // ready), kept reaches 5 at the last one, which is erased.
        if (!it->ready || ++kept <= kKept)
            ++it;
        else
            it = m_entries.erase(it);
    }
}

void PhotoPrefetch::prepare(const QString& bookName, const QList<int>& positions, QSize frame) {
    {
        std::lock_guard lock(m_mutex);
        m_requests.clear();
        for (int position : positions) {
            if (position >= 1)
                m_requests.push_back({PhotoStore::photoPath(bookName, position), frame});
        }
        // A worker that is already running takes the new queue on its next loop, so it is not
        // started again.
        if (m_working || m_requests.empty())
            return;
        m_working = true;
    }
    m_worker.start([this] { work(); });
}

CardPhoto PhotoPrefetch::load(const QString& bookName, int position, QSize frame) {
    // Showing a card makes the photo folder again if it went missing, prepared copy or not.
    if (!PhotoStore::ensureFolder())
        return {};
    const QString path = PhotoStore::photoPath(bookName, position);
    {
        std::unique_lock lock(m_mutex);
        auto entry = find(path, frame);
        if (entry != m_entries.end() && !entry->ready) {
            const quint64 id = entry->id;
            // Waits by id, not by iterator: forget or clear can erase the entry while the lock is
            // released, and the predicate then ends the wait.
            m_decoded.wait(lock, [&] {
                auto it = findId(id);
                return it == m_entries.end() || it->ready;
            });
            entry = findId(id);
        }
        if (entry != m_entries.end()) {
            // A different stamp means the file was replaced, so the copy is erased and the photo
            // decoded again below.
            if (entry->stamp == FileStamp::of(path)) {
                m_entries.splice(m_entries.begin(), m_entries, entry); // the newest again
                return entry->photo.withoutDecodedFull();
            }
            m_entries.erase(entry);
        }
    }
    // Decoded here; the stamp is taken first, so a file replaced during the decode is never taken for
    // the one decoded.
    const FileStamp stamp = FileStamp::of(path);
    const CardPhoto photo = PhotoStore::loadCardPhoto(bookName, position, frame);
    std::lock_guard lock(m_mutex);
    // A decode of the same file the worker began meanwhile is left to finish; it is as fresh.
    const auto older = find(path, frame);
    if (older == m_entries.end() || older->ready) {
        if (older != m_entries.end())
            m_entries.erase(older);
        // The cached copy drops the full-size picture when the display copy is shrunk, while the
        // caller's copy keeps it.
        m_entries.push_front({m_nextId++, path, frame, stamp, photo.withoutDecodedFull(), true});
        trim();
    }
    return photo;
}

void PhotoPrefetch::forget(const QString& bookName, int position) {
    const QString path = PhotoStore::photoPath(bookName, position);
    std::lock_guard lock(m_mutex);
    std::erase_if(m_requests, [&](const Request& request) { return request.path == path; });
    std::erase_if(m_entries, [&](const Entry& entry) { return entry.path == path; });
    // Wakes a load waiting on an erased entry so that its predicate sees the entry gone.
    m_decoded.notify_all();
}

void PhotoPrefetch::clear() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
    m_entries.clear();
    m_decoded.notify_all();
}

bool PhotoPrefetch::isPrepared(const QString& bookName, int position, QSize frame) const {
    const QString path = PhotoStore::photoPath(bookName, position);
    std::lock_guard lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        return entry.path == path && entry.frame == frame && entry.ready;
    });
}

void PhotoPrefetch::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stop || m_requests.empty()) {
            m_working = false;
            return;
        }
        const Request request = m_requests.front();
        m_requests.pop_front();
        // An entry for this path and frame, ready or still decoding, makes a second decode
        // needless.
        if (find(request.path, request.frame) != m_entries.end())
            continue; // prepared already, or shown
        const quint64 id = m_nextId++;
        // The stamp is taken before the decode, as in load.
        m_entries.push_front({id, request.path, request.frame, FileStamp::of(request.path), {}, false});
        lock.unlock();
        // The same decode as PhotoStore::loadCardPhoto, for a photo folder that exists.
        const CardPhoto photo = CardPhoto::fromStoredFile(request.path, request.frame);
        lock.lock();
        auto entry = findId(id);
        // forget or clear may have erased the entry during the decode, and the result is then
        // dropped.
        if (entry != m_entries.end()) {
            entry->photo = photo;
            entry->ready = true;
            trim();
        }
        m_decoded.notify_all();
    }
}
