/*
 * Keeps a least-recently-used cache of thumbnails on the owner's thread and decodes missing ones
 * on a thread pool. thumbnail() serves a cached entry or queues the position at the front of
 * m_requests, starting a worker while fewer than the pool's thread count run. Workers take
 * requests under m_mutex, decode with the book and box copied at the last clear(), and hand
 * results to deliver() on the owner's thread. deliver() discards results from an earlier
 * generation, so a clear() voids work already under way.
 */
#include "photo/core/ThumbnailLoader.h"

#include "photo/core/PhotoStore.h"

#include <QThread>

#include <algorithm>

ThumbnailLoader::ThumbnailLoader(int capacity, QObject* parent)
    : QObject(parent)
    , m_capacity(std::max(1, capacity)) {
    PhotoStore::placeholderPhotoFile(); // made here, once, before any worker compares a file with it
    m_workers.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ThumbnailLoader::~ThumbnailLoader() {
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so a worker that finishes its decode afterwards returns without
        // queuing a delivery; waitForDone must follow before members are destroyed, since workers
        // use this.
        m_stop = true;
        m_requests.clear();
    }
    m_workers.waitForDone();
}

void ThumbnailLoader::setBook(const QString& bookName) {
    if (bookName == m_bookName)
        return;
    m_bookName = bookName;
    clear();
}

void ThumbnailLoader::setBox(QSize box) {
    if (box == m_box)
        return;
    m_box = box;
    clear();
}

void ThumbnailLoader::clear() {
    m_entries.clear();
    m_index.clear();
    // m_entries and m_index are used only on the owner's thread, so they need no lock. Workers
    // read the copied book and box, never m_bookName or m_box.
    const std::lock_guard lock(m_mutex);
    ++m_generation;
    m_workBook = m_bookName;
    m_workBox = m_box;
    m_requests.clear();
    m_asked.clear();
}

int ThumbnailLoader::kept() const {
    return int(m_entries.size());
}

ThumbnailLoader::Thumbnail ThumbnailLoader::thumbnail(int position) {
    if (const auto found = m_index.constFind(position); found != m_index.cend()) {
        m_entries.splice(m_entries.begin(), m_entries, *found); // the most recently used
        return m_entries.front().thumbnail;
    }
    bool startWorker = false;
    {
        const std::lock_guard lock(m_mutex);
        // A running worker drains the queue, so one is started per request only until the pool's
        // thread count is reached: with 4 threads and 4 working, a new request is only queued.
        if (m_working < m_workers.maxThreadCount()) {
            ++m_working;
            startWorker = true;
        }
        // m_asked keeps a position from being queued twice. A position whose decode is under way
        // is asked but not queued, so find gives end and nothing moves.
        if (!m_asked.contains(position)) {
            m_asked.insert(position, true);
            m_requests.push_front(position);
        } else if (const auto queued = std::find(m_requests.begin(), m_requests.end(), position);
                   queued != m_requests.end() && queued != m_requests.begin()) {
            // Asked again: the card is on screen now, before the ones asked since.
            m_requests.erase(queued);
            m_requests.push_front(position);
        }
    }
    if (startWorker)
        m_workers.start([this] { work(); });
    return {};
}

void ThumbnailLoader::setWanted(int first, int last) {
    const std::lock_guard lock(m_mutex);
    m_wantedFirst = first;
    m_wantedLast = last;
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        if (*it < first || *it > last) {
            // Forgotten as well, so a later thumbnail() for it queues it anew.
            m_asked.remove(*it);
            it = m_requests.erase(it);
        } else {
            ++it;
        }
    }
}

int ThumbnailLoader::recheck(int first, int last) {
    int changed = 0;
    // An entry whose stamp no longer matches is dropped rather than kept stale; ready makes the
    // view call thumbnail(), which requests the decode.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->position < first || it->position > last ||
            FileStamp::of(PhotoStore::photoPath(m_bookName, it->position)) == it->stamp) {
            ++it;
            continue;
        }
        const int position = it->position;
        m_index.remove(position);
        it = m_entries.erase(it);
        ++changed;
        Q_EMIT ready(position); // shown again, and so asked again
    }
    return changed;
}

void ThumbnailLoader::setCapacity(int capacity) {
    m_capacity = std::max(1, capacity);
    // Evicts from the back, the least recently used.
    while (int(m_entries.size()) > m_capacity) {
        m_index.remove(m_entries.back().position);
        m_entries.pop_back();
    }
}

void ThumbnailLoader::keep(Entry entry) {
    // One entry per position: the old one goes first, so the index never holds an iterator to an
    // erased node. List iterators survive splices and other erasures, which is why the index can
    // store them.
    if (const auto found = m_index.constFind(entry.position); found != m_index.cend()) {
        m_entries.erase(*found);
        m_index.remove(entry.position);
    }
    m_entries.push_front(std::move(entry));
    m_index.insert(m_entries.front().position, m_entries.begin());
    while (int(m_entries.size()) > m_capacity) {
        m_index.remove(m_entries.back().position);
        m_entries.pop_back();
    }
}

void ThumbnailLoader::work() {
    for (;;) {
        int position = 0;
        quint64 generation = 0;
        QString book;
        QSize box;
        {
            std::unique_lock lock(m_mutex);
            if (m_stop || m_requests.empty()) {
                --m_working;
                return;
            }
            position = m_requests.front();
            m_requests.pop_front();
            if (position < m_wantedFirst || position > m_wantedLast) {
                m_asked.remove(position); // scrolled away before its turn
                continue;
            }
            generation = m_generation;
            book = m_workBook;
            box = m_workBox;
        }
        Done done{generation, position, {}, {}};
        const QString path = PhotoStore::photoPath(book, position);
        done.stamp = FileStamp::of(path);
        done.thumbnail.state = Thumbnail::NoPhoto;
        // The stamp is taken before the decode. A missing file, an empty box, the placeholder file
        // or an undecodable file all stay NoPhoto.
        if (done.stamp.exists && !box.isEmpty() && !PhotoStore::isPlaceholderPhoto(path)) {
            const CardPhoto photo = CardPhoto::fromFile(path, box);
            if (!photo.isNull()) {
                done.thumbnail.state = Thumbnail::Photo;
                done.thumbnail.picture = photo.display();
            }
        }
        const std::lock_guard lock(m_mutex);
        if (m_stop) {
            --m_working;
            return;
        }
        m_done.push_back(std::move(done));
        // One queued deliver() per batch; deliver() clears the flag under the lock, so results
        // pushed after its swap queue another.
        if (!m_deliveryQueued) {
            m_deliveryQueued = true;
            QMetaObject::invokeMethod(
                this, [this] { deliver(); }, Qt::QueuedConnection);
        }
    }
}

void ThumbnailLoader::deliver() {
    std::vector<Done> done;
    quint64 generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        done.swap(m_done);
        m_deliveryQueued = false;
        generation = m_generation;
        // Only current-generation positions are forgotten: after a clear() the same position may
        // already be asked again for the new generation.
        for (const Done& d : done) {
            if (d.generation == generation)
                m_asked.remove(d.position);
        }
    }
    for (Done& d : done) {
        if (d.generation != generation)
            continue;
        const int position = d.position;
        // Kept before ready is emitted, so a thumbnail() call from a connected slot finds it.
        keep({position, d.stamp, std::move(d.thumbnail)});
        Q_EMIT ready(position);
    }
}
