#pragma once

#include <QDialog>
#include <QtGlobal>

// The About box: the product name and version and two credit lines. It closes
// on "OK" or the close box and does nothing else.
class AboutDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutDialog)

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override = default;
};
