// The controls of a BMP module's options dialog, by id: header radio
// buttons 100 (Windows) and 101 (OS/2), depth radio buttons 102 to 105 (1,
// 4, 8, 24 bits), the "Compress (RLE)" check box 106, which toggles, and OK.
#ifndef HOST_LIB_DIALOGS_OPTIONS_IDS_H
#define HOST_LIB_DIALOGS_OPTIONS_IDS_H

namespace zq {

constexpr int ID_WINDOWS = 100;
constexpr int ID_OS2 = 101;
constexpr int ID_DEPTH1 = 102;
constexpr int ID_DEPTH4 = 103;
constexpr int ID_DEPTH8 = 104;
constexpr int ID_DEPTH24 = 105;
constexpr int ID_COMPRESS = 106;

// The depth button of 1, 4 or 8 bits; 24 bits for any other depth.
constexpr int depthButtonFor(int depth)
{
    return depth == 1 ? ID_DEPTH1 : depth == 4 ? ID_DEPTH4 : depth == 8 ? ID_DEPTH8 : ID_DEPTH24;
}

}  // namespace zq

#endif  // HOST_LIB_DIALOGS_OPTIONS_IDS_H
