// The button-face brush of the About box.
#include "app/commands/button_face.h"

BrushRecord ButtonFaceBrush;

enum { ButtonFaceBrushHandle = 1 };

void CreateButtonFaceBrush()
{
    ButtonFaceBrush.handle = ButtonFaceBrushHandle;
    ButtonFaceBrush.color = ButtonFaceColor;
}

void DeleteButtonFaceBrush()
{
    ButtonFaceBrush.handle = 0;
}
