#pragma once
// A plugin planted where the program must never load one from (tests/shell/tst_programstart.cpp): as the
// system loads it, before Qt asks anything of it, it adds a line naming its kind to the file that
// VD_PLANTED_MARKER names, so that its loading shows whatever Qt does with it afterwards.

namespace planted {

void leaveMark(const char* kind);

}   // namespace planted
