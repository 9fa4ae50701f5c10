/*
 * Writes and reads single lines of the form indent<tag>value</tag> in UTF-8 with CR LF endings;
 * writeTaggedValue builds its line and hands it to writeTextLine.
 */
#include "base/TaggedText.h"

#include <QIODevice>

using namespace Qt::StringLiterals;

bool writeTextLine(QIODevice& file, const QString& text)
{
    const QByteArray bytes = text.toUtf8() + "\r\n";
    return file.write(bytes) == bytes.size();
}

bool writeTaggedValue(QIODevice& file, const QString& tag, QString& value, int level)
{
    if (value.isEmpty()) {
        value = u" "_s;
    } else {
        // Trimming comes before the break replacement, so only inner breaks turn into blanks: "
        // a\nb\n" with tag Name at level 1 writes "  <Name>a b</Name>\r\n". A value of only
        // whitespace ends up empty, not one blank.
        value = value.trimmed();
        for (QChar& c : value) {
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = u' ';
        }
    }

    QString indent;
    switch (level) {
    case 1:
        indent = u"  "_s;
        break;
    case 2:
        indent = u"    "_s;
        break;
    }
    return writeTextLine(file, indent + u'<' + tag + u'>' + value + u"</"_s + tag + u'>');
}

bool readTaggedValue(QString& line, const QString& tag)
{
    const QString open = u'<' + tag + u'>';
    if (!line.contains(open, Qt::CaseSensitive))
        return false;
    line.remove(open, Qt::CaseSensitive);
    line.remove(u"</"_s + tag + u'>', Qt::CaseSensitive);
    line = line.trimmed();
    return true;
}
