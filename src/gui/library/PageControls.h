#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

// Controls of the Book and Chapter pages, made alike: each carries an object
// name for tests and an accessible name for screen readers.

QLineEdit* makePageEdit(const QString& objectName, const QString& accessibleName);
// A read-only number shown beside a slider; not in the tab order.
QLineEdit* makePageValueBox(const QString& objectName, const QString& accessibleName);
// A button that Enter in an edit box does not press; its accessible name is
// its text without the mnemonic mark.
QPushButton* makePageButton(const QString& text, const QString& objectName);
QComboBox* makePageList(const QString& objectName, const QString& accessibleName);
QSlider* makePageSlider(const QString& objectName, const QString& accessibleName);
// A label whose mnemonic moves the focus to `buddy`.
QLabel* makePageLabel(const QString& text, QWidget* buddy);
