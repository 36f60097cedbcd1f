// The utility object shared with execHost (temporary interface, until the
// object itself lands): only the HDMI format name used by the main screen.
#pragma once

class ZkUtil {
public:
    // Name of a video format: a common name, else "<w>x<h><i|p>".
    static const char* hdmiCommonFormat(int hRes, int vRes, int interlaced);
};
