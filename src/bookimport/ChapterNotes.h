#pragma once

#include "bookimport/HtmlTextExtractor.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The notes of a book, for reading each at the end of the chapter that refers
// to it (a note no reference leads to: of the chapter it stood in). Each note
// is read once. The documents of a book are added first, then each chapter
// takes its notes.
class ChapterNotes final
{
    Q_DECLARE_TR_FUNCTIONS(ChapterNotes)

public:
    // A document's notes and references; `path` names it among the book's
    // documents (empty for a book of one page).
    void addDocument(const QString& path, const ExtractedText& text);

    // The notes of the lines [from, to) of a document added before (or a
    // slice of it), in the order they are referred to, each only the first time.
    QStringList take(const QString& path, const ExtractedText& text, int from, int to);

    // `text` with the notes after it, under a spoken "Notes"; unchanged without notes.
    static QString withNotes(const QString& text, const QStringList& notes);

private:
    QString keyOf(const QString& path, const QString& href) const;
    bool isReferenced(const QString& identityKey) const;

    QHash<QString, QString> m_byId; // "path#id": the note's text
    QHash<QString, QString> m_noteKey; // "path#id": "path@index", the note's identity
    QHash<QString, QStringList> m_keysOf; // "path@index": the note's "path#id" keys
    QSet<QString> m_referenced; // "path#id" of every reference's target
    QSet<QString> m_taken;
};
