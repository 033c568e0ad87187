#include "base/HelpTopics.h"

#include <QFile>

// Each topic is a UTF-8 text file among the program's resources: the title on the first line, then
// the paragraphs, each ended by an empty line. A paragraph may run over several lines, which are one
// line of text joined by a blank, so the files stay readable and the texts stay exact.
namespace HelpTopics {

namespace {

HelpTopic read(const QString& name) {
    QFile file(QStringLiteral(":/help/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The help topic %s is missing from the program's resources", qPrintable(name));
    const QString content = QString::fromUtf8(file.readAll());
    HelpTopic topic;
    const QStringList blocks = content.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    for (const QString& block : blocks) {
        const QString text = block.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        if (topic.title.isEmpty())
            topic.title = text;
        else
            topic.paragraphs.append(text);
    }
    return topic;
}

} // namespace

HelpTopic launcher() {
    return read(QStringLiteral("launcher.txt"));
}

HelpTopic createBook() {
    return read(QStringLiteral("create-book.txt"));
}

HelpTopic editor() {
    return read(QStringLiteral("editor.txt"));
}

HelpTopic exportBook() {
    return read(QStringLiteral("export.txt"));
}

QList<HelpTopic> all() {
    return {launcher(), createBook(), editor(), exportBook()};
}

} // namespace HelpTopics
