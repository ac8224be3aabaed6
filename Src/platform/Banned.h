// Include last: the unsafe C string calls may not be used in the game's code.
#pragma once
#pragma GCC poison sprintf strcpy strcat gets vsprintf
