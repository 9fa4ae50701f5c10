#pragma once

// The hints of the document's update broadcast; each travels with an index.
inline constexpr int ID_SEL_CHAPTER = 1007; // chapter position
inline constexpr int ID_SEL_BOOK = 1010; // book position
inline constexpr int ID_SEL_BLANK = 1016; // 0: nothing selected
inline constexpr int ID_SEL_CHAPTER_SAVED = 1602; // chapter position, after a save
