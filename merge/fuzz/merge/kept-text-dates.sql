UPDATE MergeRevisionData SET LastUpdated = 'soon', PrerequisiteDate = x'00';
