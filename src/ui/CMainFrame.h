#pragma once

#include <QMainWindow>

class CVelmoro_KELDoc;

// The main window: menu bar, toolbar, status bar and the split client area.
class CMainFrame final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMainFrame)

public:
    explicit CMainFrame(CVelmoro_KELDoc& document, QWidget* parent = nullptr);
    ~CMainFrame() override = default;

    CVelmoro_KELDoc& Document() const { return m_document; }

private:
    CVelmoro_KELDoc& m_document;
};
