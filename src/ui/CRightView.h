#pragma once

#include "library/IView.h"

#include <QWidget>
#include <QtGlobal>

class CRightSheet;
class CVelmoro_KELDoc;

// The right-hand pane of the main window: hosts the page sheet and turns the
// document's broadcasts into page changes (a book shows the Book page alone, a
// chapter shows both pages with the Chapter page in front).
class CRightView final : public QWidget, public IView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CRightView)

public:
    // The gap left between the sheet and the view's right and bottom edges.
    static constexpr int kSheetMargin = 20;

    // Makes the sheet with its Book page and registers with `document`.
    explicit CRightView(CVelmoro_KELDoc& document, QWidget* parent = nullptr);
    ~CRightView() override;

    // The first update once the views exist: nothing is selected yet.
    void onInitialUpdate();

    // IView
    void onUpdate(IView* sender, int hint, qintptr index) override;

    CRightSheet* sheet() const { return m_sheet; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CVelmoro_KELDoc& m_document;
    CRightSheet* m_sheet = nullptr;
};
