// Numbers of the module's dialog templates and of the options dialog's
// controls, shared by the resource script and the code that opens the
// dialogs. Plain #defines, because the resource compiler reads this file too.
#ifndef MODULE_RESOURCES_RESOURCE_IDS_H
#define MODULE_RESOURCES_RESOURCE_IDS_H

// Dialog templates, opened with FindResource(moduleInstance, MAKEINTRESOURCE(id), RT_DIALOG).
#define DLG_ABOUT 16000
#define DLG_OPTIONS 16001

// Controls of DLG_OPTIONS. The push buttons are IDOK (1) and IDCANCEL (2).
#define ID_WINDOWS 100
#define ID_OS2 101
#define ID_DEPTH1 102
#define ID_DEPTH4 103
#define ID_DEPTH8 104
#define ID_DEPTH24 105
#define ID_COMPRESS 106

// The id of every control the dialog procedures never address.
#define ID_UNUSED (-1)

#endif  // MODULE_RESOURCES_RESOURCE_IDS_H
