/*
 * Main window bound to the document; it sets the title and shows a ready status message.
 */
#include "ui/CMainFrame.h"

#include <QStatusBar>

using namespace Qt::StringLiterals;

CMainFrame::CMainFrame(CVelmoro_KELDoc& document, QWidget* parent)
    : QMainWindow(parent)
    , m_document(document)
{
    setWindowTitle(u"Quillomat"_s);
    statusBar()->showMessage(u"Ready"_s);
}
