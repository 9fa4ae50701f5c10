#include "cli/CommandLibrary.h"

#include <QTextStream>

namespace {

// How long a command waits for another one to finish with the library.
constexpr int kLockWaitMs = 2000;

} // namespace

CommandLibrary::CommandLibrary(const DocumentPaths& paths, QTextStream& err)
    : m_lock(QLatin1String(kSingleInstanceLockName), kLockWaitMs)
    , m_prompt(err)
{
    if (!m_lock.isOnlyInstance()) {
        err << tr("Quillomat is running (or another command is changing the library): close it and try again.") << '\n';
        return;
    }
    auto document = std::make_unique<Document>(m_prompt, nullptr, paths);
    if (document->readDataFile() != Document::ReadOutcome::Failed)
        m_document = std::move(document);
}
