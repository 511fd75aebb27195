// The component library's registration: each unit's Register announces its components to the
// palette page "Test" and its property and component editors to the designer.
#pragma once

namespace KvWave {
void Register();
}
namespace KvShapedButton {
void Register();
}
namespace KvMediaDialogs {
void Register();
}
namespace KvThread {
void Register();
}
namespace DIBAccess {
void Register();
}

// Runs the units' Register routines once, in the library's order; the program calls it at
// start-up so the designer offers the library.
void RegisterComponentLibrary();
