// The program's entry: creates the twelve windows in order and runs.
#include "Application.h"
#include "Registry.h"

#include "platform/Platform.h"

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    Application->Initialize();
    CreateForms();
    const int code = Application->Run();
    // The windows are gone; the toolkit's own end follows, and it must not
    // keep the program alive: a clipboard manager that never takes the
    // clipboard over, say, is given up after a second.
    Platform::QuitSignals::EndWithin(1000);
    return code;
}
