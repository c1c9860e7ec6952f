#include "core/gif/GifReader.h"
