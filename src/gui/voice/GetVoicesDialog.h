#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class CatalogueFetcher;
class CatalogueFilter;
class CatalogueModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class VoiceDownload;
struct VoiceDownloadResult;

// Preferences → Get Voices…: the voices of the voice catalogue, to search,
// filter by language and quality, and install with a progress bar and
// Cancel. The catalogue loads and the voice downloads on the event loop; the
// dialog says what it is doing and what went wrong in its status line.
class GetVoicesDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GetVoicesDialog)

public:
    // `address` of the catalogue, as CatalogueAddress::fromText takes it; empty: the configured one.
    explicit GetVoicesDialog(const QString& address, QWidget* parent = nullptr);
    ~GetVoicesDialog() override;

    // Loads the catalogue again.
    void reload();
    bool isDownloading() const;
    // The dialog's status line: loading, an error, a download's progress or result.
    QString statusText() const;

    // Closing while a voice downloads cancels the download; while it is being
    // installed, the dialog stays until that ends.
    void reject() override;

signals:
    // A voice was installed: its folder name.
    void voiceInstalled(const QString& id);

private:
    void buildControls();
    void onCatalogueLoaded();
    void fillFilters();
    void updateButtons();
    void install();
    void cancelDownload();
    void onProgress(qint64 done, qint64 total);
    void onInstalling();
    void onDownloadFinished(const VoiceDownloadResult& result);
    void setStatus(const QString& text);
    int currentSourceRow() const;

    QString m_addressText;
    CatalogueFetcher* m_fetcher = nullptr;
    VoiceDownload* m_download = nullptr;
    CatalogueModel* m_model = nullptr;
    CatalogueFilter* m_filter = nullptr;
    QLabel* m_status = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_language = nullptr;
    QComboBox* m_quality = nullptr;
    QTableView* m_table = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_install = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_retry = nullptr;
    QPushButton* m_close = nullptr;
    QString m_downloadKey;
};
