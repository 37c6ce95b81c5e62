// The picture calls of the platform behind PicSource, which tests replace with fakes.
#include "codecs/PictureSource.h"

#include "platform/UserInterface.h"

// The platform's own calls; tests put fakes in their place.
namespace {

int PanelBitmap(int panel, int scope, int top, int left, int height, int width, int *bitmap)
{
    return GetPanelDisplayBitmap(panel, scope, MakeRect(top, left, height, width), bitmap);
}

void Message(const char *title, const char *message)
{
    MessagePopup(title, message);
}

const PictureSource PlatformPictures{GetCtrlDisplayBitmap, PanelBitmap,   AllocBitmapData,
                                     GetBitmapData,        DiscardBitmap, NewBitmap,
                                     SetCtrlBitmap,        Message};

}  // namespace

PictureSource PicSource = PlatformPictures;

PictureSource DefaultPictureSource()
{
    return PlatformPictures;
}
