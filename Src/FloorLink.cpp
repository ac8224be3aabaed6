// Links one floor's archive whole with the floors below it: any call up the floors is left unresolved.
int main() { return 0; }
