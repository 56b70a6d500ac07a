/* The picture set is drawn by the renderer and lives below it; this name
 * keeps the installed include path that shells already use. */
#ifndef VELM_WIDGETS_RESOURCES_H
#define VELM_WIDGETS_RESOURCES_H

#include "render/pictures/velmresources.h"

#endif /* VELM_WIDGETS_RESOURCES_H */
