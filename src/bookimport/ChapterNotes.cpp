/*
 * Gathers notes from a chapter's documents and hands each one out once, to the part of the text
 * that refers to it. addDocument() records each note under "path#id" keys and an identity
 * "path@index", plus every key a reference leads to. take() then returns, for one line range, the
 * referenced notes and then the unreferenced ones standing there.
 */
#include "bookimport/ChapterNotes.h"

#include "bookimport/ZipArchive.h"

#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString identity(const QString& path, std::size_t index)
{
    return path + u'@' + QString::number(index);
}

} // namespace

QString ChapterNotes::keyOf(const QString& path, const QString& href) const
{
    // A href without '#' gives an empty key. The id is percent-decoded; "#n1" stays in `path`,
    // while "notes.xhtml#n1" is resolved against `path`, and a failed resolve leaves just "#n1".
    const qsizetype hash = href.indexOf(u'#');
    if (hash < 0)
        return {};
    const QString id = QUrl::fromPercentEncoding(href.mid(hash + 1).toUtf8());
    QString document = path;
    if (hash > 0 && !path.isEmpty())
        document = ZipArchive::resolve(path, href).value_or(QString());
    return document + u'#' + id;
}

void ChapterNotes::addDocument(const QString& path, const ExtractedText& text)
{
    for (auto it = text.noteIds.constBegin(); it != text.noteIds.constEnd(); ++it) {
        const QString key = path + u'#' + it.key();
        m_byId.insert(key, text.notes[std::size_t(it.value())].text);
        m_noteKey.insert(key, identity(path, std::size_t(it.value())));
        // A note reachable by several ids gets one identity that lists all its keys.
        m_keysOf[identity(path, std::size_t(it.value()))].append(key);
    }
    for (const NoteReference& reference : text.noteRefs)
        m_referenced.insert(keyOf(path, reference.href));
}

bool ChapterNotes::isReferenced(const QString& identityKey) const
{
    const QStringList keys = m_keysOf.value(identityKey);
    return std::any_of(keys.begin(), keys.end(), [this](const QString& key) { return m_referenced.contains(key); });
}

QStringList ChapterNotes::take(const QString& path, const ExtractedText& text, int from, int to)
{
    QStringList notes;
    for (const NoteReference& reference : text.noteRefs) {
        // Referenced notes come in the order of their references; a note taken by an earlier call
        // is skipped, and one with empty text is marked taken but left out.
        if (reference.line < from || reference.line >= to)
            continue;
        const QString key = keyOf(path, reference.href);
        const QString identityKey = m_noteKey.value(key);
        if (identityKey.isEmpty() || m_taken.contains(identityKey))
            continue;
        m_taken.insert(identityKey);
        const QString note = m_byId.value(key).trimmed();
        if (!note.isEmpty())
            notes.append(note);
    }
    // Notes that no reference leads to belong where they stood (after the
    // last line: to the last part).
    const bool last = to >= int(text.lines.size());
    for (std::size_t i = 0; i < text.notes.size(); ++i) {
        const TextNote& note = text.notes[i];
        const QString identityKey = identity(path, i);
        // A note counts as referenced when any of its keys appears among the references recorded
        // so far.
        if (note.line < from || (note.line >= to && !last) || note.text.trimmed().isEmpty()
            || m_taken.contains(identityKey) || isReferenced(identityKey))
            continue;
        m_taken.insert(identityKey);
        notes.append(note.text.trimmed());
    }
    return notes;
}

QString ChapterNotes::withNotes(const QString& text, const QStringList& notes)
{
    if (notes.isEmpty())
        return text;
    // With no notes the text is returned unchanged; otherwise a translated "Notes" line follows,
    // then one note per line.
    return text + u'\n' + tr("Notes") + u'\n' + notes.join(u'\n');
}
