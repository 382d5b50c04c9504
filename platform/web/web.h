// What the web backend's parts share: the program's entry point on the page and the count of
// frames handed to the canvas.
#pragma once

// Frames converted for the canvas since initgraph.
int webframes();
