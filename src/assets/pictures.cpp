// placeholder
#include "assets/pictures.h"
void DrawGreyPicture(int, int, const GreyPicture*) {}
void GreyFrame() {}
const GreyPicture menuPictureLeft[] = {0};
const GreyPicture menuPictureRight[] = {0};
const GreyPicture menuPictureLower[] = {0};
