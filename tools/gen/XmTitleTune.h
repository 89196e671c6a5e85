#pragma once

#include "XmModule.h"

// The title screen's tune: a calm melody in G major over pad, bass, bell arpeggios and light
// drums, four patterns of four bars that loop from the first.
XmModule makeTitleTune();
