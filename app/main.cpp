#include "app/application.h"

int main(int argc, char** argv)
{
    return zelto::runApplication(argc, argv);
}
