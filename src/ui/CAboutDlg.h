#pragma once

#include <QDialog>
#include <QtGlobal>

// The About box: the product name and version and two credit lines. It closes
// on "OK" or the close box and does nothing else.
class CAboutDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CAboutDlg)

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override = default;
};
