// The program's entry: creates the twelve windows in order and runs.
#include "Application.h"
#include "Registry.h"

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    Application->Initialize();
    CreateForms();
    return Application->Run();
}
