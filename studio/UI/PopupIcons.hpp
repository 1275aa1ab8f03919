// The popups' and station signs' pictures, drawn in code and registered in the
// UI sprite registry under "Icon_Race", "Icon_Pursuit", "Icon_Checkpoint",
// "Icon_Trailblazer", "Icon_Repair" and "Icon_Fuel".
#pragma once

// Registers every icon that the registry does not hold yet.
void RegisterPopupIcons();
