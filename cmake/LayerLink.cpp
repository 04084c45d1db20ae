// The program that links one layer's every object against the layers below it
// (cmake/Layers.cmake): it only has to link.
int main() { return 0; }
