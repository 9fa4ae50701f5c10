#include "speech/CVelVoice.h"
