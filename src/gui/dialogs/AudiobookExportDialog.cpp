#include "gui/dialogs/AudiobookExportDialog.h"

#include <memory>

using namespace Qt::StringLiterals;

AudiobookExportDialog::AudiobookExportDialog(AudiobookParams params, QWidget* parent)
    : ExportProgressDialog(tr("Export Audiobook"), params.outFile, parent)
    , m_params(std::move(params))
{
    setObjectName(u"AudiobookExport"_s);
}

void AudiobookExportDialog::start()
{
    // The worker works on its own copy and result: it may outlive this part
    // of the dialog, which the base's destructor waits for.
    auto result = std::make_shared<AudiobookResult>();
    run(
        [params = m_params, result](std::stop_token stop, const Progress& progress) mutable {
            params.stop = std::move(stop);
            *result = AudiobookExporter::exportBook(params, progress);
        },
        [this, result] {
            m_result = *result;
            emit exported(m_result);
            return m_result.outcome == AudiobookResult::Outcome::Exported;
        });
}
