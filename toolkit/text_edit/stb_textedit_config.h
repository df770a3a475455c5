#pragma once
// stb_textedit's state type as the toolkit's text edits use it: characters are UTF-32, so every
// position and length it stores counts characters. Include this instead of <stb/stb_textedit.h>.

#define STB_TEXTEDIT_CHARTYPE char32_t
#define STB_TEXTEDIT_POSITIONTYPE int
#define STB_TEXTEDIT_UNDOSTATECOUNT 99
// Room for undoing the clearing of a long line as well as the typing before it.
#define STB_TEXTEDIT_UNDOCHARCOUNT 4096
#include <stb/stb_textedit.h>
