/*
 * Builds the fixed-size About box: an OK button at the top right, the product name centred in a
 * sunken frame, then version and credit lines aligned left.
 */
#include "gui/dialogs/AboutDialog.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Each label gets an object name so it can be found by that name.
QLabel* leftLabel(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"aboutDialog"_s);
    setWindowTitle(u"The Quillomat"_s);

    auto* ok = new QPushButton(tr("OK"));
    ok->setObjectName(u"okButton"_s);
    // As the default button, OK is triggered by Enter as well as by a click.
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The product name sits low in a sunken box, below two empty lines.
    auto* name = new QLabel(u"\n\nThe Quillomat"_s);
    name->setObjectName(u"productName"_s);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    name->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    name->setLineWidth(1);
    // The minimum size gives the frame room around the name, which the two leading newlines push
    // to the bottom.
    name->setMinimumSize(255, 76);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    // The name is 1.4 times the label's default point size, for example 9 pt becomes 12.6 pt.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.4);
    name->setFont(nameFont);
    name->setAccessibleName(u"The Quillomat"_s);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(ok, 0, Qt::AlignTop);

    auto* middle = new QHBoxLayout;
    middle->addStretch();
    middle->addWidget(name);
    middle->addStretch();

    auto* layout = new QVBoxLayout(this);
    // With a fixed size constraint the dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addSpacing(6);
    // The version comes from the QUILL_VERSION macro, fixed when the program is built.
    layout->addWidget(leftLabel(tr("Version ") + QLatin1String(QUILL_VERSION), u"version"_s));
    layout->addWidget(leftLabel(tr("Made by Velmoro for readers and listeners"), u"authorCredits"_s));
    layout->addWidget(leftLabel(tr("Speech by eSpeak NG, MP3 encoding by LAME"), u"componentCredits"_s));
}
