#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

class QPalette;

// The program's own images, compiled into the program.

// Toolbar image `index` (0 new book, 1 delete book, 2 new chapter, 3 delete
// chapter, 4 save, 5 play, 6 stop, 7 import book); a null icon for any other index.
QIcon toolbarImage(int index);
inline constexpr int kToolbarImageCount = 8;

// Library tree image `index`: 0 house with a closed door, 1 house with an open
// door, 2 closed book, 3 open book, 4 page, 5 folder with a letter, 6 greyed page.
QIcon treeImage(int index);
inline constexpr int kTreeImageCount = 7;

// The four 16 by 16 frames of the animated window icon.
QList<QIcon> animationFrames();

// The program's icon (caption, desktop).
QIcon applicationIcon();

// The band background texture, its light grey turned into the palette's button colour.
QPixmap bandTexture(const QPalette& palette);
