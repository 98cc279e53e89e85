#pragma once

// The program's version, "major.minor.release.build", set by the build in one
// generated unit so that a new number recompiles only that unit.
extern const char KorvanaBuildVersion[];
