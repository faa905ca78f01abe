// Entry point of the viewer program.

#include "Viewer3d/MyApp.h"

wxIMPLEMENT_APP(Zantor::Viewer3d::MyApp);
