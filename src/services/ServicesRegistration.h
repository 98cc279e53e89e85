#pragma once

// Registers the windows and routines of the service layer that the layers
// below reach by name or through their hooks: the FTP transfer routines and
// window, and the SMS window the phone book opens. Start-up calls it once, after the forms layer.
void RegisterServicesLayer();
