// The font rasteriser's code, compiled into the browser build (the desktop links the system's copy).
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
