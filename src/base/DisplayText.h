#pragma once

#include <QString>
#include <QStringView>

// Names that come from outside (a folder in a downloaded archive, a model's
// metadata, a book's title) as they may be shown: on a terminal an escape
// sequence would act (clear the screen, retitle the window) and a line break
// or tab would split a listing of one line a name.
class DisplayText final
{
public:
    // `text` with each line break and tab made a space and every other control
    // character (C0, DEL, C1, the bidirectional embeddings, overrides and
    // isolates, which reorder what follows them) left out.
    static QString clean(QStringView text);
    // Whether clean() would change `text`.
    static bool hasControls(QStringView text);
};
