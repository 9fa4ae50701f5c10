/*
 * Puts the document on the command route: the fixed list in isLibraryCommand decides which
 * commands this stop claims, while whether one can run now and what it does are both left to the
 * document.
 */
#include "ui/DocumentCommands.h"

#include "library/Document.h"
#include "ui/MenuResources.h"

namespace {

// The commands the document carries.
bool isLibraryCommand(int command)
{
    // A command missing from this list is not claimed by this stop and passes on to later stops on
    // the route.
    switch (command) {
    case FrameCommand::NewChapter:
    case FrameCommand::NewBook:
    case FrameCommand::DeleteBook:
    case FrameCommand::DeleteChapter:
    case FrameCommand::SaveData:
    case FrameCommand::InsertChapter:
    case FrameCommand::PrefsNewBooks:
    case FrameCommand::PrefsCurrentBook:
    case FrameCommand::TableOfContents:
    case FrameCommand::ExportHtml:
    case FrameCommand::Play:
    case FrameCommand::Stop:
        return true;
    default:
        return false;
    }
}

} // namespace

DocumentCommands::DocumentCommands(Document& document)
    : m_document(document)
{
}

bool DocumentCommands::hasCommandHandler(int command) const
{
    return isLibraryCommand(command);
}

bool DocumentCommands::isCommandEnabled(int command) const
{
    return m_document.isCommandEnabled(command);
}

void DocumentCommands::onCommand(int command)
{
    m_document.onCommand(command);
}
