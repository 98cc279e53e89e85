#pragma once

// Start-up: the database files and the connection to them.

// The connection file, its parameters, the embedded main database and its
// schema, in this order. Without Database.Ini (a first start) the embedded
// database is created and the file written in file mode; a Database.Ini that
// cannot be read, or a program folder a first start cannot write, is reported
// once and ends the run.
void BringUpDatabase();

// True from the moment a start that cannot go on says why until the next
// start: nothing opens a connection (nor the database selection) meanwhile.
bool StartIsEnding();
