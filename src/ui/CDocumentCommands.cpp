#include "ui/CDocumentCommands.h"

#include "library/CVelmoro_KELDoc.h"
#include "ui/MenuResources.h"

#include <concepts>

namespace {

// The document grows its command handlers over time; these tell at compile
// time which of the command entry points it offers, so the route lights up
// every command the document can run and disables the rest.
template <typename Doc>
concept RunsCommands = requires(Doc& document, int command)
{
    document.OnCommand(command);
};

template <typename Doc>
concept TellsEnabled = requires(const Doc& document, int command)
{
    {
        document.IsCommandEnabled(command)
        } -> std::convertible_to<bool>;
};

template <typename Doc>
concept TellsHandled = requires(const Doc& document, int command)
{
    {
        document.HasCommandHandler(command)
        } -> std::convertible_to<bool>;
};

// The commands the document carries when it does not say so itself.
bool IsLibraryCommand(int command)
{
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

template <typename Doc> bool Handles(const Doc& document, int command)
{
    if constexpr (TellsHandled<Doc>)
        return document.HasCommandHandler(command);
    else if constexpr (RunsCommands<Doc>)
        return IsLibraryCommand(command);
    else
        return false;
}

template <typename Doc> bool Enabled(const Doc& document, int command)
{
    if constexpr (TellsEnabled<Doc>)
        return document.IsCommandEnabled(command);
    else
        return Handles(document, command);
}

template <typename Doc> void Run(Doc& document, int command)
{
    if constexpr (RunsCommands<Doc>)
        document.OnCommand(command);
}

} // namespace

CDocumentCommands::CDocumentCommands(CVelmoro_KELDoc& document)
    : m_document(document)
{
}

bool CDocumentCommands::HasCommandHandler(int command) const
{
    return Handles(m_document, command);
}

bool CDocumentCommands::IsCommandEnabled(int command) const
{
    return Enabled(m_document, command);
}

void CDocumentCommands::OnCommand(int command)
{
    Run(m_document, command);
}
