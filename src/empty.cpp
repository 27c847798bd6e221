// Placeholder for an area without sources yet.
