"""End-to-end tests: the real program driven through the accessibility bus."""
