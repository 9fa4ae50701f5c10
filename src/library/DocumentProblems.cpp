/*
 * Shows each document problem as a warning: held start-up problems first, then later ones as
 * reported.
 */
#include "library/DocumentProblems.h"

#include "base/Prompt.h"
#include "library/Document.h"

void reportDocumentProblemsTo(Document& document, Prompt& prompt)
{
    for (const QString& problem : document.takeStartupProblems())
        prompt.message(problem, {}, PromptIcon::Warning);
    // With the document as context the connection ends with it; the captured prompt must outlive
    // it.
    QObject::connect(&document, &Document::problemOccurred, &document,
        [&prompt](const QString& problem) { prompt.message(problem, {}, PromptIcon::Warning); });
}
