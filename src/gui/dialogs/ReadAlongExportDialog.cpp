#include "gui/dialogs/ReadAlongExportDialog.h"

#include <memory>

using namespace Qt::StringLiterals;

ReadAlongExportDialog::ReadAlongExportDialog(ReadAlongParams params, QWidget* parent)
    : ExportProgressDialog(tr("Export Read-Along Book"), params.outFile, parent)
    , m_params(std::move(params))
{
    setObjectName(u"ReadAlongExport"_s);
}

void ReadAlongExportDialog::start()
{
    // The worker works on its own copy and result: it may outlive this part
    // of the dialog, which the base's destructor waits for.
    auto result = std::make_shared<ReadAlongResult>();
    run(
        [params = m_params, result](std::stop_token stop, const Progress& progress) mutable {
            params.stop = std::move(stop);
            *result = ReadAlongExporter::exportBook(params, progress);
        },
        [this, result] {
            m_result = *result;
            emit exported(m_result);
            return m_result.outcome == ReadAlongResult::Outcome::Exported;
        });
}
