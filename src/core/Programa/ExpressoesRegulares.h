// Qt's regular expressions as every program of this system uses them.
#pragma once

// Call first thing in main, before any expression is used. On Windows, Qt compiles
// expressions to machine code with a stack per thread whose end-of-thread destructor
// (a thread_local in Qt's DLL, built with mingw-w64) runs on freed storage: a worker
// thread that matched an expression crashes as it ends, holding the loader lock, and
// the process never exits. Expressions are interpreted there instead; elsewhere
// nothing changes.
void PrepararExpressoesRegulares();
