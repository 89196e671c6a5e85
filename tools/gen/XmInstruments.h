#pragma once

#include "XmModule.h"

// The title tune's instruments, each synthesised here and tuned so that the note written is
// the note heard. The pitched ones loop whole cycles of their wave, so their loops are seamless.
namespace xminstruments {

XmInstrument lead();  // a soft, breathy lead with a slow vibrato
XmInstrument bell();  // a glassy, quickly fading bell for arpeggios
XmInstrument pad();   // a warm chorused pad that swells in slowly
XmInstrument bass();  // a round, plucked bass
XmInstrument kick();  // a soft thump
XmInstrument snare(); // a brushed snare
XmInstrument hat();   // a short closed hi-hat

} // namespace xminstruments
